#!/usr/bin/env bash
# usage: scripts/lab --throwaway --xvfb restart_test.sh PROGRAM
# Runs the two halves of restart_test.cpp with a restart of the machine between them.
set -euo pipefail
lab=$(dirname "$0")/../../../scripts/lab

"$lab" "$1" --gtest_filter='BeforeRestart.*'
"$lab" --restart
"$lab" "$1" --gtest_filter='AfterRestart.*'
