# Framework units: database and text helpers, the unit-level globals.
list(APPEND KAVRO_UNIT_SOURCES
  framework/U_FuncoesBanco.cpp
  framework/U_FuncoesTexto.cpp
  framework/U_DeDadosParaJSON.cpp
  framework/U_MapaBoleto.cpp
  framework/U_FixCriticalSection.cpp
)

# The list and record bases, the second-user confirmation and the reason dialog.
list(APPEND KAVRO_UNIT_SOURCES
  framework/C_DetailGrid5.cpp
  framework/C_EntryGrid5.cpp
  framework/U_Login_Confirmacao.cpp
  framework/U_MotivoSintegra.cpp
)
