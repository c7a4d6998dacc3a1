// Temporary weak stand-ins for the routines and globals that the save
// stack and the displays use before their owners have written them. A real
// definition always replaces these. None is needed at present.
