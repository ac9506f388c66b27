#!/usr/bin/env bash
# Runs a desktop test program on a private virtual X server, its screen
# 1280x1024x24 unless QUORVIN_XVFB_SCREEN says otherwise. Listing its tests
# needs no display.
for arg; do
  [[ $arg == --gtest_list_tests ]] && exec "$@"
done
exec xvfb-run -a -s "-screen 0 ${QUORVIN_XVFB_SCREEN:-1280x1024x24} -nolisten tcp" "$@"
