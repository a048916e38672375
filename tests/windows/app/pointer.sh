# Sourced: moves the pointer for the Wine tests' screenshots and clicks.

# xdotool's --sync waits until the pointer has moved, and now and then waits for good (once seen
# while the window was settling at a new scale); a move that has not arrived within 5 s is sent
# once more without waiting for it.
pointer_to() { # window x y
    timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" || {
        xdotool mousemove --window "$1" "$2" "$3"
        sleep 0.2
    }
}
