# Shared by the project's commands. Source it from the root of the repository.

# install_packages [LIST]
# Installs what the list (tools/packages.txt unless given) names and this machine lacks.
install_packages() {
    local wanted missing=() package sudo=()
    mapfile -t wanted < <(grep -Ev '^(#|$)' "${1:-tools/packages.txt}")

    if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
        echo "This isn't Debian, so nothing is installed for you. Zorvik needs the equivalents of:" >&2
        echo "  ${wanted[*]}" >&2
        return
    fi

    local installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n')
    for package in "${wanted[@]}"; do
        grep -qxF "installed $package" <<<"$installed" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing missing packages: ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build <preset> [target]...
build() {
    local preset=$1 strict=OFF
    shift
    [[ -z ${CI:-} ]] || strict=ON
    cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=$strict --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" ${1:+--target "$@"}
}

# Runs a command on an X display of its own.
# The server mustn't reset when its last client leaves: that would refuse a client that is just connecting.
with_virtual_display() {
    SDL_VIDEODRIVER=x11 xvfb-run --auto-servernum --server-args='-screen 0 1280x720x24 -noreset' "$@"
}
