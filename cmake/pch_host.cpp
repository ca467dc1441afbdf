// Compiles the shared precompiled header of one kind of target.
