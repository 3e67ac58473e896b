#pragma once
// A block-1 reply as a logger sends it, with every key the Device Setup page
// reads.

inline constexpr const char* kFullRead1Reply =
    "#STC1:000041;TM:2403151230;PS:111111,222222;SA:5;SD:12,1,2;CP:+8613800138000,3;"
    "AP1:13900139000;AP2:13700137000;DR:007;ID:cmnet;IP:192.168.1.10;IY:logger.example.com;"
    "IH:5000;IT:0030;IR:0060;IU:1;ER:010;IA:1;DW:3;XH:15;#";
