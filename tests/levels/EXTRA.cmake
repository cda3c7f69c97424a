# The level replays play the game's sounds: make them first.
if(TARGET goldleaf_sounds)
  add_dependencies(${exe} goldleaf_sounds)
endif()
# The mix test holds the clips to the loudness the sound build mastered them to.
if(DEFINED GOLDLEAF_LOUDNESS_EFFECTS)
  target_compile_definitions(${exe} PRIVATE GOLDLEAF_LOUDNESS_EFFECTS=${GOLDLEAF_LOUDNESS_EFFECTS}
    GOLDLEAF_LOUDNESS_VOICES=${GOLDLEAF_LOUDNESS_VOICES} GOLDLEAF_LOUDNESS_MUSIC=${GOLDLEAF_LOUDNESS_MUSIC})
endif()
