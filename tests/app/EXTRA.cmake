# The end-to-end cases run the built game.
target_compile_definitions(${exe} PRIVATE GOLDLEAF_EXE="$<TARGET_FILE:goldleaf>")
add_dependencies(${exe} goldleaf)
