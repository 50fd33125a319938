# Numbers the program and its page both rely on, given once: the program's
# header (src/pc/shared_numbers.h.in) and the page's module
# (web/numbers.js.in) are filled in from these at build time.
set(MOLVERIK_MOUSE_WIDTH 640)       # the DOS mouse driver's mode 13h space
set(MOLVERIK_MOUSE_HEIGHT 200)
set(MOLVERIK_TIMER_CLOCK 1193182)   # the PC's timer, which divides the sample rate
set(MOLVERIK_DEFAULT_RATE 22000)    # the sample rate the game asks for unless told
set(MOLVERIK_KEY_BACKSPACE 8)       # control codes of the key ring
set(MOLVERIK_KEY_ENTER 13)
set(MOLVERIK_KEY_ESCAPE 27)
