# Sourced: moves the pointer for the Wine tests' screenshots and clicks.

# xdotool's --sync waits until the pointer has moved, so a move to where the pointer already is
# (the last screenshot left it there) waits for good; the pointer first steps a pixel aside. A
# move that has still not arrived within 5 s is sent once more without waiting for it.
pointer_to() { # window x y
    xdotool mousemove --window "$1" "$(($2 + 1))" "$(($3 + 1))"
    timeout 5 xdotool mousemove --sync --window "$1" "$2" "$3" || {
        xdotool mousemove --window "$1" "$2" "$3"
        sleep 0.2
    }
}
