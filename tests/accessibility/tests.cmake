# Keyboard-only use, accessible names and the Caps Lock hint.
