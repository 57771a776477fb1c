/*
 * Hands the arguments, program name included, to RunOrdax, whose result becomes the exit status.
 */
#include "suite/ordax_command.h"

int main(int count, char** arguments) { return ordax::RunOrdax({arguments, arguments + count}); }
