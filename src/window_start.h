#pragma once

// Starts the main window and runs it until it closes; the exit status.
int StartWindow(int& argc, char** argv);
