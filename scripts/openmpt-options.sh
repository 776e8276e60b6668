# shellcheck shell=bash disable=SC2034  # used by the scripts that source it
# Sourced by the libopenmpt cross builds: configure options for a static library
# without the parts the show does without, which are every optional codec and
# player, the examples, the tests and the documentation. The show plays a plain module.
openmpt_configure_options=(
  --disable-shared --enable-static
  --disable-openmpt123 --disable-examples --disable-tests
  --disable-doxygen-doc --disable-doxygen-html
  --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile
  --without-pulseaudio --without-portaudio --without-portaudiocpp
  --without-sndfile --without-flac
)
