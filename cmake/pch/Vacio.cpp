// The precompiled header's own target compiles nothing else.
