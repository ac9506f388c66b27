#!/usr/bin/env bash
# Runs a desktop test program on a virtual X server of its own, its screen
# 1280x1024x24 unless QUORVIN_XVFB_SCREEN says otherwise. The server
# takes the first free display itself and writes its number once it accepts
# connections (-displayfd), so any number of these may start at once; it ends
# with the test program, however that ends. Listing the tests needs no
# display.
for arg; do
  [[ $arg == --gtest_list_tests ]] && exec "$@"
done

fifo_dir=$(mktemp -d) || exit 2
mkfifo "$fifo_dir/display" || exit 2
# The test program takes over this process, so the server's parent-death
# signal comes when the test ends.
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "${QUORVIN_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp \
  3>"$fifo_dir/display" 2>/dev/null </dev/null &
exec 4<"$fifo_dir/display"
read -r -t 60 number <&4
exec 4<&-
rm -rf "$fifo_dir"
if [[ ! $number =~ ^[0-9]+$ ]]; then
  echo "under_xvfb: the virtual X server did not start" >&2
  exit 2
fi
DISPLAY=":$number" exec "$@"
