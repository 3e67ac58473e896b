#pragma once
// The whole tree of a document as the walking calls see it: attributes by
// position, children in brackets, without recursion. Two documents with equal
// dumps navigate alike. Shared by the fuzz target and the tests.

#include <cstddef>
#include <string>

#include "storage/XmlDocument.h"

inline std::string Dump(CXmlDocument doc) {
    doc.ResetPosition();
    std::string out;
    std::size_t depth = 0;
    for (;;) {
        if (doc.FindElement()) {
            out += '(';
            for (int i = 0;; ++i) {
                const std::string name = doc.GetAttributeName(i);
                if (name.empty()) break;
                out += name + "=" + doc.GetAttribute(name) + ";";
            }
            doc.EnterElement();
            ++depth;
            continue;
        }
        if (depth == 0) break;
        doc.LeaveElement();
        --depth;
        out += ')';
    }
    return out;
}
