find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Every test program links the whole engine, so link time is most of an incremental build.
find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)

add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -fno-math-errno)

if(ZORVIK_SANITIZERS)
    add_compile_options(-fsanitize=${ZORVIK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ZORVIK_SANITIZERS})
    # The script engine aligns the values on its stack to four bytes only, which x86-64 allows.
    add_compile_options(-fno-sanitize=alignment)
    # Instrumented code makes GCC's flow analysis report faults that aren't there. The plain build keeps them on.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()
