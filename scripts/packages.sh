# Sourced by the setup and build scripts.
#   install_missing PACKAGE...   installs with apt-get those of the Debian
#                                packages that are not installed (with sudo
#                                when not root); does nothing when all are.
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
