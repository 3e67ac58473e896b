#pragma once
// The application object: start-up checks, then the main window until it closes.

class CStelvarApp {
public:
    static int Run(int argc, char** argv);
};
