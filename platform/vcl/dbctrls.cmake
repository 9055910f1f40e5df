# Data-aware controls: appended to the form layer's library, which then stands on the dataset layer.
target_sources(vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/DBCtrls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/DBGrids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/DBCGrids.cpp
)
target_link_libraries(vcl PUBLIC db)
