# Framework units: database and text helpers, the unit-level globals.
list(APPEND KAVRO_UNIT_SOURCES
  framework/U_FuncoesBanco.cpp
  framework/U_FuncoesTexto.cpp
  framework/U_DeDadosParaJSON.cpp
  framework/U_MapaBoleto.cpp
  framework/U_FixCriticalSection.cpp
)
