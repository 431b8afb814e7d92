// Holds the precompiled header that the libraries outside desktop/ reuse.
