# The menu is checked by the sounds it plays: make them first.
if(TARGET goldleaf_sounds)
  add_dependencies(${exe} goldleaf_sounds)
endif()
# The whole tapped session runs the built game.
if(TARGET goldleaf)
  target_compile_definitions(${exe} PRIVATE GOLDLEAF_EXE="$<TARGET_FILE:goldleaf>")
  add_dependencies(${exe} goldleaf)
endif()
