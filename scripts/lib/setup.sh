# Shared set-up for the project's scripts: installs the Debian packages the
# build needs (only those missing) and configures and builds a tree.
# shellcheck shell=bash

TOVALIN_ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Packages the build and the suite need; clang and its runtime give the fuzzer,
# the HDF4, HDF5 and TIFF libraries the importer's readers, xdotool the window tests,
# cpp-httplib the web view and chromium its test (node and npm come with the machine).
TOVALIN_PACKAGES=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libgsl-dev libx11-dev libxtst-dev
  xvfb xauth x11-utils fonts-dejavu-core
  clang libclang-rt-dev
  libhdf4-dev libhdf5-dev libtiff-dev libcli11-dev xdotool
  zlib1g-dev liblz4-dev liblzma-dev libzstd-dev libxxhash-dev nodejs nlohmann-json3-dev
  libcpp-httplib-dev chromium time
)

tovalin_install_packages() {
  local missing=()
  local pkg
  for pkg in "${TOVALIN_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# tovalin_build <build-dir> [extra cmake arguments...]
tovalin_build() {
  local dir=$1
  shift
  cmake -S "$TOVALIN_ROOT_DIR" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$(nproc)"
}
