#!/usr/bin/env bash
# Every C++ file is as clang-format would write it.
set -euo pipefail
. "$(dirname "$0")/../scripts/setup.sh"

{ source_files '*.cpp' && source_files '*.h'; } | xargs -0 clang-format --dry-run --Werror
