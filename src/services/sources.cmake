# Clients of the outside services: the postal-code lookup and the registry consultation.
list(APPEND KAVRO_UNIT_SOURCES
  services/WS_CEP.cpp
  services/U_CEP.cpp
  services/U_SEFAZ.cpp
)
