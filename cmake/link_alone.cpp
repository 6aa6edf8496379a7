// The program of a library linked alone (src/CMakeLists.txt): every object
// of the library is pulled in, so linking fails when one of them needs a
// symbol of a library that is not among those it links.
int main() { return 0; }
