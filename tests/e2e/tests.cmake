# The whole road through the real binary on a virtual X display.
