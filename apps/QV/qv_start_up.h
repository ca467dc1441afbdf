#pragma once

// QV's start-up sequence, its message loop and its end; answers the exit code.
int RunQv(int argc, char* argv[]);
