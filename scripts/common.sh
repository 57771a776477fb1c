# Shared by the scripts, which source it. Sets $root to the top of the project.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What `build` needs from Debian. A script names these with all else that it needs in one call of
# need_packages, so that whoever runs it installs everything at once.
build_packages=(g++ cmake ninja-build libncurses-dev ncurses-base)
# What scripts/test needs besides.
test_packages=(libgtest-dev libgmock-dev strace)

# Installs, in one go, those of the Debian packages that are missing. Without root, or sudo that lets this
# user run commands as root, names them all in the one command to run as root, and stops.
need_packages() {
    local missing=() package as_root=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0
    if (($(id -u) != 0)); then
        # sudo asks for the password here if it wants one, and refuses a user whom it does not know.
        if ! command -v sudo >/dev/null || ! sudo true; then
            echo "Missing packages; as root, run: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]} ..." >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Brings build/<preset> up to date. The script has asked for build_packages.
build() {
    (
        cd "$root"
        [[ -f build/$1/build.ninja ]] || cmake --preset "$1" --log-level WARNING >/dev/null
        cmake --build --preset "$1" "${@:2}" >&2
    )
}
