# Shared by ./run and ./test: installs missing packages and builds. Sourced, not run.

RV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RV_BUILD=$(realpath -m "${RV_BUILD:-$RV_ROOT/build}")
export RV_BUILD

fail() {
    echo "error: $*" >&2
    exit 1
}

# phase TITLE COMMAND...: one line of progress; the command's output goes to a log.
phase() {
    local title=$1 log=$RV_BUILD/setup.log
    shift
    # A build folder that another user made, with sudo say, exists but takes no log.
    { mkdir -p "$RV_BUILD" && : >>"$log"; } 2>/dev/null || fail "cannot write to $RV_BUILD"
    echo "$title..." >&2
    "$@" >"$log" 2>&1 && return
    [ "${CI:-}" != true ] || tail -n 60 "$log" >&2
    fail "$title failed; see $log"
}

missing_packages() {
    local package
    sed -E '/^(#|$)/d' "$RV_ROOT/packages.txt" | while read -r package; do
        dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || echo "$package"
    done
}

as_root() {
    if [ "$EUID" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

apt_install() {
    as_root dpkg --add-architecture i386 &&
        as_root apt-get update &&
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
}

install_packages() {
    local missing
    command -v dpkg-query >/dev/null || fail "this needs Debian 12, whose packages are listed in packages.txt"
    mapfile -t missing < <(missing_packages)
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$EUID" -eq 0 ] || { command -v sudo >/dev/null && sudo -v; } ||
        fail "installing packages needs root or sudo: ${missing[*]}"
    local noun=packages
    [ ${#missing[@]} -gt 1 ] || noun=package
    phase "Installing ${#missing[@]} $noun" apt_install "${missing[@]}"
}

# build_flavour FLAVOUR [TARGET...]
build_flavour() {
    local tree=$RV_BUILD/$1
    [ -f "$tree/build.ninja" ] || cmake -S "$RV_ROOT" --preset "$1" -B "$tree" || return
    ninja -C "$tree" "${@:2}"
}

# Everything but the tests.
build_product() {
    local folders=({rvim5x,teamsnap,tkvtmfc,installer,lab}/all)
    phase "Building for 64-bit Windows" build_flavour x64 "${folders[@]}"
    phase "Building for 32-bit Windows" build_flavour x86 "${folders[@]}"
}

# source_files PATTERN: the project's own files of that name, separated by zero bytes.
source_files() {
    find "$RV_ROOT" \( -path "$RV_ROOT/build" -o -path "$RV_BUILD" -o -name .git \) -prune -o -name "$1" -print0
}
