# Clients of the outside services: the postal-code lookup and the registry consultation.
list(APPEND KAVRO_UNIT_SOURCES
  services/WS_CEP.cpp
  services/U_CEP.cpp
  services/U_SEFAZ.cpp
)

# The checkout client: its connection with the logged request executor, the card-payment operations.
list(APPEND KAVRO_UNIT_SOURCES
  services/TarvelonCheckout.API.Conn.cpp
  services/Cielo.API.Checkout.cpp
)

# The loading-list registry check and the re-login that releases a list not fully checked.
list(APPEND KAVRO_UNIT_SOURCES
  services/U_ExpedicaoLogin.cpp
  services/U_ExpedicaoNovoConsultaClienteSefaz.cpp
)
