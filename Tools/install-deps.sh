#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache lld pkg-config clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the GL capture's calls, written from the GL header at build time (Tools/GLReplay)
  python3
  # images, fonts, compression
  libfreetype-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev liblz4-dev liblzma-dev
  libstb-dev libastcenc-dev libxxhash-dev fonts-dejavu-core
  # half-float conversions of the CPU image blitter
  libimath-dev
  # physics
  libbox2d-dev libbullet-dev
  # data formats, networking, crypto
  rapidjson-dev libcurl4-openssl-dev libssl-dev
  # time-zone names (notification time zones)
  tzdata
  # audio
  libopenal-dev libvorbis-dev libmpg123-dev libopenmpt-dev
  # MPEG audio encoding: the sound-layer tests and benchmarks encode their own data
  libmp3lame-dev
  # video: movies decoded into textures (the video tests encode their own clips)
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  # windowing and graphics (software rendering on Mesa)
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libfontconfig-dev
  libvulkan-dev mesa-vulkan-drivers libshaderc-dev glslang-dev spirv-tools glslc
  # a virtual X server: the Metal device's window test presents into a window on it
  xvfb libx11-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
