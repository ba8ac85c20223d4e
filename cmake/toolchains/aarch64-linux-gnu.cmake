# 64-bit ARM (the phones' arm64-v8a) with Debian's cross compiler and the :arm64 multiarch libraries
# (scripts/install-deps.sh installs both). Programs run under qemu-user: ctest and the test
# discovery go through the emulator below, and the scripts' direct runs through binfmt.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the :arm64 libraries")
# The dynamic loader and libraries come from the multiarch packages (libc6:arm64 and the -dev
# packages' dependencies), so qemu needs no -L sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
