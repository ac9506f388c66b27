// quorvinconv: converts one PDF document into one workbook (see engine_main.h).
#include "engine_main.h"

int main(int argc, char **argv) { return engine_main(argc, argv); }
