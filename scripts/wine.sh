# Runs Windows programs of both widths under Debian's Wine, and makes Wine prefixes. Sourced, not run.

wine_tools=/usr/lib/wine
wine_files_x64=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
wine_files_x86=/usr/lib/i386-linux-gnu/wine/i386-windows

# Debian's `wine` wrapper fails on a kernel that runs no 32-bit code, so the loaders are called directly.
export WINELOADER=$wine_tools/wine64 WINESERVER=$wine_tools/wineserver64
export WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
export WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe,winemenubuilder.exe=d'

windows_path() {
    echo "Z:${1//\//\\}"
}

# Prints x64 or x86 for a Windows binary, and nothing for any other file.
width_of() {
    local header
    [ "$(head -c 2 "$1" | tr -d '\0')" = MZ ] || return 0
    header=$(od -An -tu4 -j60 -N4 "$1")
    case $(od -An -tx2 -j$((header + 4)) -N2 "$1") in
    *8664) echo x64 ;;
    *014c) echo x86 ;;
    esac
}

# choose_loader WIDTH: sets the array `loader` to the command that runs a program of that width.
# The 32-bit one needs the prefix to be running already.
choose_loader() {
    if [ "$1" = x64 ]; then
        loader=("$WINELOADER")
    elif "$wine_tools/wine" --version &>/dev/null; then
        loader=(env "WINELOADER=$wine_tools/wine" "$wine_tools/wine")
    else
        # Without the reserved address space, qemu takes ten times as long to start Wine.
        loader=(env -u LD_PRELOAD WINELOADERNOEXEC=1 qemu-i386 -R 0x82000000 "$wine_tools/wine")
    fi
}

# Ends every process of $WINEPREFIX; the registry is saved.
stop_wine() {
    [ -d "$WINEPREFIX" ] || return 0
    "$WINESERVER" --kill || true
    "$WINESERVER" --wait
}

# Wine copies 700 MB of its own libraries into a prefix. Links to the package's files do as well.
link_system_files() {
    local windows=$WINEPREFIX/drive_c/windows file
    find "$WINEPREFIX/drive_c" -type f -size +16k -print0 | while IFS= read -rd '' file; do
        if cmp -s "$file" "$wine_files_x64/${file##*/}"; then ln -sf "$wine_files_x64/${file##*/}" "$file"; fi
    done
    ln -sf "$wine_files_x86"/* "$windows/syswow64/"
    # Tahoma gives dialogs the measurements that they have on Windows.
    ln -sf /usr/share/wine/fonts/*.ttf "$windows/Fonts/"
    # An update of the prefix would write through the links.
    echo disable >"$WINEPREFIX/.update-timestamp"
}

# The lab's user gets folders of its own in place of links into the real user's home.
detach_home_folders() {
    find "$WINEPREFIX/drive_c/users" -type l -delete -exec mkdir {} \;
}

# make_prefix SETTINGS.reg: makes $WINEPREFIX, small enough to be copied for every machine.
make_prefix() {
    local loader
    unset DISPLAY
    "$WINELOADER" wineboot --init
    "$WINELOADER" regedit /s "$(windows_path "$1")"
    stop_wine
    link_system_files
    detach_home_folders

    "$WINESERVER" --persistent=60
    "$WINELOADER" cmd /c exit
    choose_loader x86
    "${loader[@]}" 'C:\windows\syswow64\regsvr32.exe' /s msxml3.dll rsaenh.dll
    stop_wine
}
