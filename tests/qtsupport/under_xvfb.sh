#!/usr/bin/env bash
# Runs a desktop test program on a private virtual X server. Listing its tests
# needs no display.
for arg; do
  [[ $arg == --gtest_list_tests ]] && exec "$@"
done
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
