# TAX_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer:
# any finding ends the program with a report. .ci/run builds the widget-free
# libraries and their parser tests, and the parcel rules, this way in a folder
# of their own.
option(TAX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TAX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
