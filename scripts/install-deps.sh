#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks need.
# Idempotent: it asks apt only when something is missing, and updates the package
# lists once, only then.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  nlohmann-json3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libabsl-dev libtbb-dev
  libharfbuzz-dev libicu-dev python3-fonttools python3-ezdxf
  fonts-noto-core fonts-nanum fonts-morisawa-bizud-gothic fonts-morisawa-bizud-mincho
  fonts-ipaexfont-mincho fonts-thai-tlwg fonts-dejavu-core fonts-liberation2
  zlib1g-dev      # deflate for PDF streams
  libpng-dev      # PNG bitmap glyphs placed as PDF images
  qpdf            # structural check of the PDFs the tests write
  poppler-utils   # pdfinfo, pdffonts, pdftotext, pdftoppm over test PDFs
  mupdf-tools     # mutool: a second reader of test PDFs
  libsdl2-dev        # the application window, input and GL context
  libimgui-dev       # the immediate-mode interface (its SDL2/OpenGL3 backends are compiled from its sources)
  libgl-dev          # OpenGL 3.3 for the interface and the canvas
  libcli11-dev       # launch options
  xvfb xauth         # the application's own tests run it under xvfb-run
  libgl1-mesa-dri    # Mesa's software GL driver for the headless window
  libboost-dev       # Boost.Geometry's R-tree (header-only) for the engine's spatial index
  libcairo2-dev      # the CPU rasteriser behind PNG output of display lists
  libglu1-mesa-dev   # the GLU path tessellator behind glyph meshes
  libexpat1-dev      # the XML reader under SVG import
  libjpeg-dev        # JPEG images of image references
  libtiff-dev        # TIFF images of image references
  libxml2-utils      # xmllint: well-formedness check of exported SVG
  librsvg2-bin       # rsvg-convert: an independent renderer of exported SVG
  adwaita-icon-theme # a large set of real SVG files for the import's robustness test
)

# The benchmarks compare the DXF reader with GDAL's ogrinfo; only `make bench` asks for it.
if [ "${1:-}" = "--bench" ]; then
  packages+=(gdal-bin librecad)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
