/* The few pieces of code that every start and end of the program runs outside its functions:
   the C library's init and fini code and the stubs through which the string functions it picks
   for the processor are called. The linker would put them after all the code, in a window of
   their own; placed before it, they share the first window with the code a run enters first. */
SECTIONS {
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .iplt : { *(.iplt) }
} INSERT BEFORE .text;
