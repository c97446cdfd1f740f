# Sourced by the scripts that run the Windows build under Wine.
#   wine_install          installs the cross compilers and Wine; sets wine_arch
#                         to i686 where this kernel runs 32-bit programs (wine32),
#                         else x86_64 (wine64)
#   wine_session PREFIX   a private Xvfb with openbox for Wine, stopped on exit,
#                         and the private Wine prefix PREFIX, made ready
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

# Whether the kernel itself runs 32-bit programs (not an emulator registered
# with binfmt_misc, under which Wine is far too slow to test with).
runs32() {
    [[ -e /lib/ld-linux.so.2 && ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]] && /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

wine_install() {
    install_missing g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 xvfb xauth openbox file \
        msitools osslsigncode icoutils openssl python3 \
        binutils-mingw-w64-i686 wixl
    wine_arch=x86_64
    if runs32; then
        if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
            "${sudo[@]}" dpkg --add-architecture i386
            "${sudo[@]}" apt-get update -qq
            "${sudo[@]}" apt-get install -y -qq --no-install-recommends wine32:i386
        fi
        wine_arch=i686
    fi
}

wine_session() {
    wine_work=$(mktemp -d)
    wine_pids=()
    trap 'for p in "${wine_pids[@]}"; do kill "$p" 2>/dev/null || true; done; wineserver -k 2>/dev/null || true; rm -rf "$wine_work"' EXIT
    Xvfb -displayfd 3 -screen 0 2560x1800x24 -nolisten tcp 3>"$wine_work/display" 2>/dev/null &
    wine_pids+=($!)
    for _ in $(seq 100); do [[ -s "$wine_work/display" ]] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$wine_work/display")"
    openbox --sm-disable >/dev/null 2>&1 &
    wine_pids+=($!)
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$1"
    # The prefix is made before anything runs in it. Its making has once left
    # a prefix in which no program loads ("could not load kernel32.dll"), and
    # every test then failed: such a prefix is made again from scratch.
    if ! wine_prefix_ready; then
        echo "the Wine prefix $1 cannot run programs; making it again" >&2
        wineserver -k 2>/dev/null || true
        rm -rf "$1"
        wine_prefix_ready || { echo "the Wine prefix $1 cannot run programs" >&2; return 1; }
    fi
}

wine_prefix_ready() {
    wine cmd.exe /c exit 0 >/dev/null 2>&1 && wineserver -w
}
