/*
 * Hands argc and argv to CStelvarApp::Run and exits with what it returns.
 */
#include "app/StelvarApp.h"

int main(int argc, char** argv) { return CStelvarApp::Run(argc, argv); }
