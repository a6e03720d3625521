# Read by ctest once the discovered tests are known: the long ones get a cost, so a run with no
# timings of its own yet (a fresh build directory) starts them first and the short ones fill the
# other cores around them, instead of the long ones starting last and running alone at the end.
# Seconds measured under the sanitizers; later runs sort by their own timings. (The long script
# checks get theirs in CMakeLists.txt; a name not found here is ignored.)
set(BB_LONG_TESTS
    "KilledGame.EveryRestartFindsTheSaveWholeAndStartsNormally=150"
    "Soak.EveryStageAndTheMenusBetweenThemKeepTheHeapFlat=125"
    "SoundAssetsTest.MusicLoopsWithoutAGapOrAClick=11")
foreach(entry ${BB_LONG_TESTS})
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 seconds)
  set_tests_properties("${name}" PROPERTIES COST ${seconds})
endforeach()
