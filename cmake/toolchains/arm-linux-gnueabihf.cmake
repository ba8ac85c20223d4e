# 32-bit ARM (the phones' armeabi-v7a: ARMv7-A with VFP, 32-bit `long`, unsigned `char`) with
# Debian's armhf cross compiler and the :armhf multiarch libraries (scripts/install-deps.sh installs
# both). Programs run under qemu-user: ctest and the test discovery go through the emulator below,
# and the scripts' direct runs through binfmt.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(PKG_CONFIG_EXECUTABLE arm-linux-gnueabihf-pkg-config CACHE FILEPATH "pkg-config for the :armhf libraries")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
