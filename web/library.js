// JS the program links: SDL's audio calls two of emscripten's helpers that are only included when
// something asks for them; bb_link_sdl_helpers is that something (main() calls it).
mergeInto(LibraryManager.library, {
  bb_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  bb_link_sdl_helpers: function () {},
});
