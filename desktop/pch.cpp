// Holds the precompiled header that the desktop libraries reuse.
