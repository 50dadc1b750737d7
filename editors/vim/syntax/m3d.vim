" Vim syntax file
" Language: Zelmora macro (.m3d): one-character commands with their arguments

if exists('b:current_syntax')
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syntax case match

" A word (a number, a function name) ends at a blank or one of % ( ) * + , - / ; = \ ^.
let s:word = '[^ %()*+,\-/;=\\^]'

" One expression as the evaluator reads it: operands joined by operators, blanks allowed around
" both. Vim patterns cannot recurse, so parentheses nest three deep, enough for real macros.
function! s:Expression(depth) abort
  let l:group = ''
  if a:depth > 0
    let l:inner = s:Expression(a:depth - 1)
    let l:group = '|\( *%(' . l:inner . ')? *\)'
  endif
  let l:argument = a:depth > 0 ? '%(\( *%(' . l:inner . ')? *\))?' : ''
  let l:primary = '%([Vv] *\d|\d' . s:word . '*|\@' . s:word . '*' . l:argument . l:group . ')'
  let l:operand = '%(%([-+] *)?' . l:primary . '|[-+])'
  return l:operand . '%( *[-+*/%^] *%(' . l:operand . ')?)*'
endfunction
let s:expr = s:Expression(3)

" Expressions, reached only after the commands that take them.
syntax match m3dBadNumber '\v[0-9.][^ %()*+,\-/;=\\^]*' contained
syntax match m3dNumber '\v\d+%(\.\d*)?%([Ee]\d+)?%([^ %()*+,\-/;=\\^])@!' contained
syntax match m3dVariable '\v[Vv] *\d' contained
syntax match m3dOperator '[-+*/%^]' contained
syntax match m3dBadFunction '\v\@[^ %()*+,\-/;=\\^]*' contained
syntax match m3dFunction '\v\c\@%(SIN|COS|TAN|COTAN|ARCTAN|ARCCOS|SQR|LN|LOG10|LOG2|EXP|ABS|RANDOM)%([^ %()*+,\-/;=\\^])@!' contained
syntax match m3dConstant '\v\c\@%(PI|E)%([^ %()*+,\-/;=\\^])@!' contained
syntax match m3dParen '[()]' contained
syntax match m3dComma ',' contained
syntax cluster m3dExprTokens contains=m3dBadNumber,m3dNumber,m3dVariable,m3dOperator,m3dBadFunction,m3dFunction,m3dConstant
syntax region m3dNested matchgroup=m3dParen start='(' end=')' end='$' contained contains=@m3dExprTokens,m3dNested

execute 'syntax match m3dExpr #\v' . s:expr . '# contained contains=@m3dExprTokens,m3dParen'

" Comments: a backslash at a command's place. One right after a word is no comment: the step
" passes over it and runs the text behind it.
syntax match m3dComment '\\.*$' contains=@Spell
syntax match m3dWordBackslash '\\' contained

" Objects: slot, load, turn, scale, move, place, paint, colours, projection.
syntax match m3dSelect '[Ee]' nextgroup=m3dSlot skipwhite
syntax match m3dSlot '[^ (\\]\+' contained contains=m3dBadNumber,m3dNumber nextgroup=m3dWordBackslash
syntax match m3dLoad '[lL]' nextgroup=m3dFileName skipwhite
syntax match m3dFileName '[^ (\\]\+' contained nextgroup=m3dWordBackslash
syntax match m3dTransform '[rsm]' nextgroup=m3dBadAxis,m3dAxis skipwhite
syntax match m3dBadAxis '[^ \\]' contained nextgroup=m3dExpr skipwhite
syntax match m3dAxis '[xyzXYZ]' contained nextgroup=m3dExpr skipwhite
syntax match m3dTransformChild '[RS]' nextgroup=m3dChild skipwhite
execute 'syntax match m3dChild #\v' . s:expr . '# contained contains=@m3dExprTokens,m3dParen nextgroup=m3dBadAxis,m3dAxis skipwhite'
syntax match m3dMoveChild 'M' nextgroup=m3dMovedChild skipwhite
execute 'syntax match m3dMovedChild #\v' . s:expr . '# contained contains=@m3dExprTokens,m3dParen nextgroup=m3dExpr skipwhite'
syntax match m3dPlace '[Gg]' nextgroup=m3dCoordinates skipwhite
execute 'syntax match m3dCoordinates #\v%(' . s:expr . ')? *,? *%(' . s:expr . ')? *,? *%(' . s:expr . ')?# contained contains=@m3dExprTokens,m3dParen,m3dComma'
syntax match m3dColour '#' nextgroup=m3dExpr skipwhite
syntax match m3dProjection '[Oo]' nextgroup=m3dBadProjection,m3dProjectionArg skipwhite
syntax match m3dBadProjection '[^ \\]' contained
syntax match m3dProjectionArg '[01]' contained
syntax match m3dCommand '[PpWwBbZz]'

" V is a command whose statement begins with the V itself: V1=V1+1 assigns, V1+1 computes.
syntax match m3dStatementV '[Vv]'
execute 'syntax match m3dStatement #\v%([Vv])@=' . s:expr . '# contains=@m3dExprTokens,m3dParen'
execute 'syntax match m3dAssignment #\v[Vv] *\d *\= *%(' . s:expr . ')?# contains=@m3dExprTokens,m3dParen,m3dAssignOp'
syntax match m3dAssignOp '=' contained

" Loops: > count ... <
syntax match m3dLoopBegin '>' nextgroup=m3dExpr skipwhite
syntax match m3dLoopEnd '<'

" Host calls: !NAME(arguments)
syntax match m3dHostBang '!' nextgroup=m3dHostName,m3dHostBuiltin skipwhite
syntax match m3dHostName '[^ (\\]\+' contained nextgroup=m3dHostArgs,m3dWordBackslash skipwhite
syntax match m3dHostBuiltin '\v\c%(GOTOXY|TEXTOUT|LINE|RECTANGLE|ELLIPSE)[^ (\\]@!' contained nextgroup=m3dHostArgs,m3dWordBackslash skipwhite
syntax region m3dHostArgs matchgroup=m3dParen start='(' end=')' end='$' contained contains=m3dString,m3dComma,@m3dExprTokens,m3dNested
syntax region m3dString start='"' end='"' end='$' contained
syntax region m3dString start="'" end="'" end='$' contained

" Conditions: ?A op B [ branch | resume ], the blanks before op and before '[' required. Outside
" a branch '|' and ']' do nothing; inside one the regions below take them.
syntax match m3dTerminator '|'
syntax match m3dBracket '\]'
syntax match m3dConditional '?' nextgroup=m3dBadCondition,m3dCondLeft
syntax match m3dBadCondition '[^\\]*' contained
execute 'syntax match m3dCondLeft #\v *' . s:expr . '\ze +\S# contained contains=@m3dExprTokens,m3dParen nextgroup=m3dBadCompare,m3dCompare skipwhite'
syntax match m3dBadCompare '\S[=>]\=' contained nextgroup=m3dCondRight skipwhite
syntax match m3dCompare '\v%(\<\>|[!]\=|\<\=|\>\=|[=<>])%([=>])@!' contained nextgroup=m3dCondRight skipwhite
execute 'syntax match m3dCondRight #\v%(' . s:expr . ')?\ze +\[# contained contains=@m3dExprTokens,m3dParen nextgroup=m3dBranch skipwhite'
syntax region m3dBranch matchgroup=m3dBracket start='\[' end='\]' end='$' contained contains=@m3dTop,m3dResume,m3dGroup
syntax region m3dResume matchgroup=m3dTerminator start='|' end='\ze\]' end='$' contained contains=@m3dTop,m3dGroup
syntax region m3dGroup matchgroup=m3dBracket start='\[' end='\]' end='$' contained contains=@m3dTop,m3dGroup

syntax cluster m3dTop contains=m3dComment,m3dSelect,m3dLoad,m3dTransform,m3dTransformChild,m3dMoveChild,m3dPlace,m3dColour,m3dProjection,m3dCommand,m3dStatementV,m3dStatement,m3dAssignment,m3dLoopBegin,m3dLoopEnd,m3dHostBang,m3dConditional,m3dTerminator,m3dBracket

highlight default link m3dComment Comment
highlight default link m3dSelect Statement
highlight default link m3dLoad Statement
highlight default link m3dTransform Statement
highlight default link m3dTransformChild Statement
highlight default link m3dMoveChild Statement
highlight default link m3dPlace Statement
highlight default link m3dColour Statement
highlight default link m3dProjection Statement
highlight default link m3dCommand Statement
highlight default link m3dAxis Type
highlight default link m3dFileName String
highlight default link m3dString String
highlight default link m3dNumber Number
highlight default link m3dProjectionArg Number
highlight default link m3dVariable Identifier
highlight default link m3dStatementV Identifier
highlight default link m3dOperator Operator
highlight default link m3dAssignOp Operator
highlight default link m3dCompare Operator
highlight default link m3dFunction Function
highlight default link m3dConstant Constant
highlight default link m3dHostBang Special
highlight default link m3dHostBuiltin Function
highlight default link m3dHostName Identifier
highlight default link m3dParen Delimiter
highlight default link m3dComma Delimiter
highlight default link m3dBracket Delimiter
highlight default link m3dLoopBegin Repeat
highlight default link m3dLoopEnd Repeat
highlight default link m3dConditional Conditional
highlight default link m3dTerminator Conditional
highlight default link m3dBadNumber Error
highlight default link m3dBadFunction Error
highlight default link m3dBadAxis Error
highlight default link m3dBadProjection Error
highlight default link m3dBadCondition Error
highlight default link m3dBadCompare Error
highlight default link m3dWordBackslash Error

let b:current_syntax = 'm3d'
let &cpo = s:cpo_save
unlet s:cpo_save
