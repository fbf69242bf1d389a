# Compiler settings shared by every target: warnings, reproducible floating point,
# and the sanitizer build that `make test` uses.
option(QV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

find_program(QV_CCACHE ccache)
if(QV_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${QV_CCACHE}")
endif()

# Same results and counts on every compiler: no contraction into fused multiply-add,
# and never fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS -DQV_CHECKED=1)
  add_link_options(-fsanitize=address,undefined)
endif()
