# A container image that holds oblu-lang-tool, for CI runners that are not
# Debian 12 (or where nothing may be installed):
#   docker build -t oblu-lang-tool .
#   docker run --rm -v "$PWD:/work" oblu-lang-tool check translations/*.lng --format sarif
# The build stage installs what ./setup.sh --tool names (the same list the
# README's set-up uses, less the window and the tests) and makes the Debian
# package without the window; the image installs that package on a clean
# debian:12-slim, so its libraries are the package's declared dependencies.
FROM debian:12-slim AS build
WORKDIR /src
COPY setup.sh ./
RUN ./setup.sh --tool && rm -rf /var/lib/apt/lists/*
COPY . .
RUN cmake -S . -B /build -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DOBLU_BUILD_UI=OFF -DOBLU_BUILD_TESTS=OFF -DOBLU_BUILD_BENCH=OFF \
    && cmake --build /build \
    && cd /build && cpack -G DEB -B /package

FROM debian:12-slim
COPY --from=build /package/oblu-lang-editor_*.deb /tmp/
RUN apt-get update \
    && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/oblu-lang-editor_*.deb \
    && rm -rf /var/lib/apt/lists/* /tmp/*.deb \
    && oblu-lang-tool --version
# The tool keeps its translation memory in the user's data folder; a run as
# another user (docker run --user) gets a home of its own here.
ENV HOME=/tmp
WORKDIR /work
ENTRYPOINT ["oblu-lang-tool"]
CMD ["--help"]
