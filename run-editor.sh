#!/bin/sh
# Installs what is needed, builds the editor and starts it on the bundled
# templates in Data/ (copied beside the executable).
set -eu
cd "$(dirname "$0")"

./setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target oblu-lang-editor oblu_data
exec build/bin/oblu-lang-editor
