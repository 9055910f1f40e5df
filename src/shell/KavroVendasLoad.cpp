// Built into the shared object only: the library starts up when the host loads it. A failure is
// kept for the exports to raise, since a failing load would only tell the host "cannot open".
#include "shell/KavroVendas.h"

__attribute__((constructor)) static void KavroVendasCarregada()
{
    CarregaBiblioteca();
}
